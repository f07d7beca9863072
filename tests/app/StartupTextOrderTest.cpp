// The shared files a company opening never upgrades come under the case-blind text order at start.
#include "ByteOrderFiles.h"
#include "DialogScript.h"
#include "TempHome.h"
#include "app/Startup.h"
#include "common/Globals.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
// Starts the program twice over one home: between the starts the SMS, WhatsApp and info databases
// are put back to byte-ordered text, and the second start must convert them without showing a
// message.
class StartupTextOrder : public TempHomeTest {
protected:
    // The handles are globals, so one left open would carry over into the next test.
    void TearDown() override { RegisterDb = PackageDb = SmsDb = WhatsAppDb = InfoDb = Database(); }
    StartupOptions builtTools() const { return {QStringLiteral(VANTREL_BINARY_DIR "/tools")}; }
    DialogScript messages;
};
} // namespace

TEST_F(StartupTextOrder, SharedFilesOfByteOrderedTextAreBroughtUnderTheRule) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    // Pointers to the global handles, so the last check reads through whatever the second start
    // left in them.
    const struct {
        Database* db;
        DbKind kind;
    } files[] = {{&SmsDb, DbKind::Sms}, {&WhatsAppDb, DbKind::WhatsApp}, {&InfoDb, DbKind::Info}};
    for (const auto& f : files) {
        toByteOrder(*f.db, f.kind);
        // Without this the final check could pass with nothing converted.
        ASSERT_FALSE(byteOrderColumns(*f.db, f.kind).isEmpty()) << f.db->path().toStdString();
    }
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    for (const auto& f : files) EXPECT_EQ(byteOrderColumns(*f.db, f.kind), QStringList()) << f.db->path().toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
}
