#pragma once
// The catalogue's data texts (SchemaTables.cpp) and the template's fixed rows (SchemaRows.cpp),
// read by SchemaCatalogue.cpp only.

namespace vantrel::schema_text {
extern const char* const company;
extern const char* const registerDb;
extern const char* const infoExtra;
extern const char* const package;
extern const char* const sms;
extern const char* const whatsApp;
extern const char* const companyIndexes;
} // namespace vantrel::schema_text
