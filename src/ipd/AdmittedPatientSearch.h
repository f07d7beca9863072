#pragma once
// The admitted patients as the patient search panels list them (the admission's, the account
// book's), and the yellow patient search panel of the treatment and discharge screens: four prefix
// boxes (name, admission number, bed, mobile) over the active admitted patients; a pick hands back
// the patient's account name. They only read.

#include "clinic/PatientSearch.h"

namespace vantrel {

// Admitted patients (group 56, open or discharged) for the admission: boxes Name, Patient No., Bed No,
// Mobile, Patient ID (the last filters the registration number too); cells Name, Adm. No., Father,
// City, Bed No., Mobile, an empty kind; by name.
PatientSource admittedPatientsForAdmission();
// Admitted patients for the account book: boxes Name, Patient No., Bed No, Mobile; cells Name,
// Adm. No, Father, City, Ward (the bed); by name.
PatientSource admittedPatientsForBook();

// The account book's panel "fraSearch": admitted patients by Name, Patient No., Bed No and Mobile.
PatientSearchPanel* accountBookPatientSearch(Database& db, QWidget* parent);

// The active admitted patients for the treatment and discharge screens: boxes Name, Patient No.,
// Bed No, Mobile; cells Name, Adm. No., Father, City, Bed No., Mobile; by name. A patient is listed
// only with a name, admission number, bed and mobile filled in, as these screens always had it.
PatientSource activeAdmittedPatients();

// The yellow panel "fraSearch" of the treatment and discharge screens over activeAdmittedPatients().
// It lies where its screen puts it, the list's first row chosen after each search; a pick of a
// patient whose account is still there hides it and hands back the account name.
class AdmittedPatientSearch : public PatientSearchPanel {
    Q_OBJECT
public:
    // `title` is the caption of the title label, whose click hides the panel.
    AdmittedPatientSearch(QWidget* parent, const QString& title);

signals:
    // Stands for the panel's picked(key, kind) towards the screens: the account picked and its name now.
    void picked(const QString& accountName, qint64 accountId);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace vantrel
