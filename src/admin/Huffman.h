#pragma once
// Huffman coding of byte arrays and files in the "HE3" container ("HE0" when stored as it is).

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vantrel {

// A failure of the coder: its number, the routine that raised it and the description.
class HuffmanError : public Error {
public:
    HuffmanError(int number, const QString& source, const QString& description)
        : Error(number, description), source_(source) {}
    QString source() const { return source_; }

    static constexpr int CoderError = -2147221504;  // hexadecimal 80040000
    static constexpr int OutOfRange = 9;

private:
    QString source_;
};

class clsHuffman {
public:
    // Percentage done, raised only when it changes.
    std::function<void(int)> Progress;

    QByteArray EncodeByte(const QByteArray& data);
    // Throws HuffmanError for a foreign or corrupt container.
    QByteArray DecodeByte(const QByteArray& container);
    QString EncodeString(const QString& text);
    QString DecodeString(const QString& text);
    // Compresses a whole file into `targetPath` (replaced). Shows any failure itself and returns.
    void EncodeFile(const QString& sourcePath, const QString& targetPath);
    // Expands a whole file through `targetPath` into "Master_Database.mdb" of the program folder
    // (replaced); the target does not stay. Throws HuffmanError ("Source file does not exist") or
    // Error for a file that cannot be read or written.
    void DecodeFile(const QString& sourcePath, const QString& targetPath);

private:
    int last_ = 0;
    void report(double value);
};

} // namespace vantrel
