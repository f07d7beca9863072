#include "app/ReleaseCheck.h"

#include "platform/Http.h"
#include "platform/Numbers.h"
#include "platform/Processes.h"
#include "platform/ProgramHome.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace vantrel {

namespace {

class JsonReader {
public:
    explicit JsonReader(const QString& s) : s_(s) {}

    std::optional<QVariant> document() {
        skip();
        std::optional<QVariant> v = value();
        if (!v) return std::nullopt;
        skip();
        if (pos_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    const QString& s_;
    qsizetype pos_ = 0;
    int depth_ = 0;

    void skip() {
        while (pos_ < s_.size() && s_.at(pos_).isSpace()) ++pos_;
    }
    bool peek(QChar c) {
        skip();
        return pos_ < s_.size() && s_.at(pos_) == c;
    }
    bool word(QLatin1StringView w) {
        if (s_.mid(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    std::optional<QVariant> value() {
        skip();
        if (pos_ >= s_.size() || depth_ > 64) return std::nullopt;
        const QChar c = s_.at(pos_);
        if (c == QLatin1Char('{')) return object();
        if (c == QLatin1Char('[')) return list();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            auto t = string();
            if (!t) return std::nullopt;
            return QVariant(*t);
        }
        if (word(QLatin1StringView("true"))) return QVariant(true);
        if (word(QLatin1StringView("false"))) return QVariant(false);
        if (word(QLatin1StringView("null"))) return QVariant();
        return number();
    }

    std::optional<QVariant> number() {
        const qsizetype start = pos_;
        if (pos_ < s_.size() && (s_.at(pos_) == QLatin1Char('-') || s_.at(pos_) == QLatin1Char('+'))) ++pos_;
        while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.') ||
                                    s_.at(pos_) == QLatin1Char('e') || s_.at(pos_) == QLatin1Char('E') ||
                                    ((s_.at(pos_) == QLatin1Char('-') || s_.at(pos_) == QLatin1Char('+')) &&
                                     (s_.at(pos_ - 1) == QLatin1Char('e') || s_.at(pos_ - 1) == QLatin1Char('E')))))
            ++pos_;
        bool ok = false;
        const double d = s_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok) return std::nullopt;
        return QVariant(d);
    }

    std::optional<QString> string() {
        const QChar quote = s_.at(pos_++);
        QString out;
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_++);
            if (c == quote) return out;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) return std::nullopt;
            const QChar e = s_.at(pos_++);
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'u': {
                if (pos_ + 4 > s_.size()) return std::nullopt;
                bool ok = false;
                const ushort code = s_.mid(pos_, 4).toUShort(&ok, 16);
                if (!ok) return std::nullopt;
                out += QChar(code);
                pos_ += 4;
                break;
            }
            default: out += e; break;
            }
        }
        return std::nullopt;
    }

    std::optional<QVariant> object() {
        ++pos_;
        ++depth_;
        QVariantMap map;
        if (peek(QLatin1Char('}'))) {
            ++pos_;
            --depth_;
            return QVariant(map);
        }
        for (;;) {
            skip();
            if (pos_ >= s_.size() || (s_.at(pos_) != QLatin1Char('"') && s_.at(pos_) != QLatin1Char('\''))) return std::nullopt;
            auto key = string();
            if (!key || !peek(QLatin1Char(':'))) return std::nullopt;
            ++pos_;
            auto v = value();
            if (!v) return std::nullopt;
            map.insert(*key, *v);
            if (peek(QLatin1Char(','))) {
                ++pos_;
                continue;
            }
            if (peek(QLatin1Char('}'))) {
                ++pos_;
                --depth_;
                return QVariant(map);
            }
            return std::nullopt;
        }
    }

    std::optional<QVariant> list() {
        ++pos_;
        ++depth_;
        QVariantList items;
        if (peek(QLatin1Char(']'))) {
            ++pos_;
            --depth_;
            return QVariant(items);
        }
        for (;;) {
            auto v = value();
            if (!v) return std::nullopt;
            items.append(*v);
            if (peek(QLatin1Char(','))) {
                ++pos_;
                continue;
            }
            if (peek(QLatin1Char(']'))) {
                ++pos_;
                --depth_;
                return QVariant(items);
            }
            return std::nullopt;
        }
    }
};

// A value used as text: numbers without a trailing ".0", true/false as words.
QString asText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// Only a plain file name may name a file of the program home.
QString plainFileName(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n == QLatin1String(".") ||
        n == QLatin1String(".."))
        return {};
    return n;
}

} // namespace

QString updateServiceAddress() { return Settings::get(QStringLiteral("Service/Address")).toString().trimmed(); }

QString productCode() { return Settings::get(QStringLiteral("Service/ProductCode"), QStringLiteral("VANTREL12")).toString(); }

std::optional<QVariantMap> parseJsonObject(const QString& text) {
    JsonReader r(text);
    const auto v = r.document();
    if (!v || v->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return v->toMap();
}

std::optional<ReleaseDetails> parseReleaseDetails(const QString& answer) {
    if (answer.trimmed() == QLatin1String("null")) return std::nullopt;
    // A one-element array becomes its object; the brackets go everywhere, inside values too.
    QString text = answer;
    text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const auto map = parseJsonObject(text);
    if (!map) return std::nullopt;
    ReleaseDetails d;
    d.title = asText(map->value(QStringLiteral("title")));
    d.whatsnew = asText(map->value(QStringLiteral("whatsnew")));
    d.version = asText(map->value(QStringLiteral("version")));
    d.askUpdate = Val(asText(map->value(QStringLiteral("askupdate")))) == 1;
    d.jpgfilename = plainFileName(asText(map->value(QStringLiteral("jpgfilename"))));
    return d;
}

QString releaseDetailsUrl(const QString& address, const QString& code) {
    QString base = address;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QStringLiteral("/test/json.php?type=releasedetails&software=") + percentEncode(code);
}

QString autoUpdateUrl(const QString& address, const QString& mobile, const QString& code) {
    QString base = address;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QStringLiteral("/test/json.php?type=getautoupdate&mobile=") + percentEncode(mobile) +
           QStringLiteral("&software=") + percentEncode(code);
}

std::optional<ReleaseDetails> fetchReleaseDetails() {
    const QString address = updateServiceAddress();
    if (address.isEmpty()) return std::nullopt;
    const HttpResult r = httpGet(releaseDetailsUrl(address, productCode()), 5000);
    if (!r.ok || r.status != 200) return std::nullopt;
    return parseReleaseDetails(r.body);
}

HandOverResult handOverToUpdater(const UpdaterHandOver& h) {
    if (h.otherCopies && h.otherCopies() > 0) return HandOverResult::OtherCopyRunning;
    auto writeLine = [&h](const QString& name, const QString& line) {
        QFile f(h.home + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write((line + QStringLiteral("\r\n")).toUtf8());
    };
    writeLine(QStringLiteral("software.txt"), h.productCode);
    writeLine(QStringLiteral("temp.txt"), h.exeName);
    if (h.waitMs > 0) QThread::msleep(static_cast<unsigned long>(h.waitMs));
    if (h.start) h.start(h.home + QStringLiteral("/AutoUp.exe"));
    if (h.quit) h.quit();
    return HandOverResult::Started;
}

UpdaterHandOver programHandOver(const QString& programFile) {
    UpdaterHandOver h;
    h.home = ProgramHome::path();
    h.productCode = productCode();
    const QFileInfo self(programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile);
    h.exeName = self.completeBaseName();
    const QString selfName = self.fileName();
    // The scan never lists this process itself: what it finds are the other copies.
    h.otherCopies = [selfName] { return static_cast<int>(processesByName(selfName).size()); };
    h.start = [](const QString& program) { return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath()); };
    h.quit = [] { QCoreApplication::exit(0); };
    return h;
}

} // namespace vantrel
