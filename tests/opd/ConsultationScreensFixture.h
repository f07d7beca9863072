#pragma once
// A clinic company whose consultation screens are registered afresh for each test.
#include "ConsultationFixture.h"

#include "common/Documents.h"
#include "common/Screens.h"
#include "opd/ConsultationScreens.h"

class ConsultationScreensFixture : public ConsultationFixture {
protected:
    void SetUp() override {
        ConsultationFixture::SetUp();
        vantrel::Documents::resetForTests();
        vantrel::registerConsultationScreens();
    }
    void TearDown() override {
        vantrel::Documents::resetForTests();
        vantrel::Screens::resetForTests();
        ConsultationFixture::TearDown();
    }
};
