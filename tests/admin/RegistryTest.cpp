/*
 * Checks the registry-style settings calls against the program's own settings store, through both
 * the static CRegister functions and the cRegistry object. The tests write under a single key path
 * and read back, so each one relies on the store being cleared after the one before. A cRegistry
 * object carries its root, path, value name and kind from call to call, and a read also changes
 * the kind, so the order of statements matters.
 */
#include "TempHome.h"

#include "admin/Registry.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

const QString kPath = QStringLiteral("Software\\Vantrel Test\\Backup");

class RegistryTest : public TempHomeTest {
protected:
    // The tests share kPath, so values left in the store would be found by the next test.
    void TearDown() override { Settings::store().remove(QStringLiteral("Registry")); }
};

} // namespace

TEST_F(RegistryTest, SaveThenGetAndDefaults) {
    EXPECT_TRUE(CRegister::REGSaveSetting(reg::CurrentUser, kPath, QStringLiteral("Location"), QStringLiteral("abc")));
    EXPECT_EQ(CRegister::REGGetSetting(reg::CurrentUser, kPath, QStringLiteral("Location"), QStringLiteral("d")), QStringLiteral("abc"));
    EXPECT_EQ(CRegister::REGGetSetting(reg::CurrentUser, kPath, QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    // The root is part of the key's identity: the same path under another root finds nothing and
    // gives the default.
    EXPECT_EQ(CRegister::REGGetSetting(reg::LocalMachine, kPath, QStringLiteral("Location"), QStringLiteral("d")), QStringLiteral("d"));
    CRegister::REGSaveSetting(reg::CurrentUser, kPath, QStringLiteral("Empty"), QString());
    // A saved empty text reads back as the default, just as a missing value does.
    EXPECT_EQ(CRegister::REGGetSetting(reg::CurrentUser, kPath, QStringLiteral("Empty"), QStringLiteral("d")), QStringLiteral("d"));
    // Leading and trailing separators name the same key; "*" is the unnamed value.
    CRegister::REGSaveSetting(reg::CurrentUser, QStringLiteral("\\") + kPath + QStringLiteral("\\"), QStringLiteral("*"), QStringLiteral("x"));
    EXPECT_EQ(CRegister::REGGetSetting(reg::CurrentUser, kPath, QStringLiteral("*"), QString()), QStringLiteral("x"));
    EXPECT_TRUE(CRegister::REGDeleteSetting(reg::CurrentUser, QStringLiteral("\\") + kPath, QStringLiteral("Location")));
    EXPECT_EQ(CRegister::REGGetSetting(reg::CurrentUser, kPath, QStringLiteral("Location"), QStringLiteral("d")), QStringLiteral("d"));
    // An empty value name deletes the whole key, which is why "*" is gone afterwards too.
    EXPECT_TRUE(CRegister::REGDeleteSetting(reg::CurrentUser, kPath, QString()));
    EXPECT_EQ(CRegister::REGGetSetting(reg::CurrentUser, kPath, QStringLiteral("*"), QStringLiteral("gone")), QStringLiteral("gone"));
}

TEST_F(RegistryTest, TextKindFollowsPercentReferences) {
    struct Case { QString text; int kind; };
    // Only a name between two percent signs counts as a reference: "50%" has a single sign and
    // "a%%b" has nothing between its two.
    const Case cases[] = {{QStringLiteral("%PATH%"), reg::ExpandSz}, {QStringLiteral("50%"), reg::Sz},
                          {QStringLiteral("a%%b"), reg::Sz}, {QStringLiteral("plain"), reg::Sz}};
    for (const Case& c : cases) {
        cRegistry r;
        r.ClassKey = reg::CurrentUser;
        r.SectionKey = kPath;
        r.ValueKey = QStringLiteral("T");
        r.ValueType = reg::Sz;
        r.setValue(c.text);
        // A deliberately wrong kind, so the check passes only if value() replaces it with the
        // stored one.
        r.ValueType = reg::Dword;
        r.value();
        EXPECT_EQ(r.ValueType, c.kind) << c.text.toStdString();
    }
    qputenv("VANTREL_REG_TEST", "folder");
    cRegistry r;
    r.setValueEx(reg::CurrentUser, kPath, QStringLiteral("E"), reg::Sz, QString(), QStringLiteral("x/%VANTREL_REG_TEST%/y"));
    EXPECT_EQ(r.value().toString(), QStringLiteral("x/folder/y"));
}

TEST_F(RegistryTest, NumbersAndDefaults) {
    cRegistry r;
    // The default comes before the value here, so 5 is written, not 0. It reads back as 5 but with
    // the kind Dword.
    r.setValueEx(reg::CurrentUser, kPath, QStringLiteral("N"), reg::DwordBigEndian, 0, 5);
    EXPECT_EQ(r.ValueEx(reg::CurrentUser, kPath, QStringLiteral("N"), reg::DwordBigEndian, -1).toInt(), 5);
    EXPECT_EQ(r.ValueType, reg::Dword);
    // Text given to a number value is not written and raises nothing.
    r.setValueEx(reg::CurrentUser, kPath, QStringLiteral("S"), reg::Dword, -1, QStringLiteral("12"));
    EXPECT_EQ(r.ValueEx(reg::CurrentUser, kPath, QStringLiteral("S"), reg::Dword, -1).toInt(), -1);
    // An empty text with kind 1 writes the default.
    r.setValueEx(reg::CurrentUser, kPath, QStringLiteral("D"), reg::Sz, QStringLiteral("fallback"), QString());
    EXPECT_EQ(r.ValueEx(reg::CurrentUser, kPath, QStringLiteral("D"), reg::Sz, QString()).toString(), QStringLiteral("fallback"));
    // Root, path and name remain from the calls above; only the kind is made invalid.
    r.ValueType = 0;
    try {
        r.setValue(QStringLiteral("x"));
        ADD_FAILURE() << "kind 0 wrote";
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.number(), reg::WriteFailed);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(".cRegistry")));
    }
    EXPECT_TRUE(r.KeyExists());
    EXPECT_TRUE(r.DeleteKey());
    EXPECT_FALSE(r.KeyExists());
    // Deleting a key that no longer exists throws instead of returning false.
    EXPECT_THROW(r.DeleteKey(), RegistryError);
}
