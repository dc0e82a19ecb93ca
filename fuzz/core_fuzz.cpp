// Feeds arbitrary bytes to the settings file, the value conversions, the
// barcode encoder and the template reader, and stops at the first broken promise (abort), so a
// sanitizer or the loop below shows the input.
#include "app/settings/inifile.h"
#include "app/util/conversions.h"
#include "templates/barcode/clsbarcode.h"
#include "templates/templatedocument.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

void require(bool ok, const char* what, const QByteArray& input)
{
    if (ok)
        return;
    std::fprintf(stderr, "broken: %s\ninput (hex): %s\n", what, input.toHex().constData());
    std::abort();
}

const QString& iniPath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Brelmar.ini"));
    return path;
}

// Any file reads; a written value reads back as written (line breaks and NUL
// aside), and every line the writer did not touch stays.
void fuzzIni(const QByteArray& bytes)
{
    const QString& path = iniPath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(bytes);
    }
    QStringList before;
    IniFile::loadLines(path, before);
    QString value = QString::fromUtf8(bytes.left(40));
    value.remove(QChar(0)).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    ReadINI(path, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d"));
    require(WriteINI(path, QStringLiteral("Fuzz Section"), QStringLiteral("FuzzKey"), value), "write failed", bytes);
    const QString back = ReadINI(path, QStringLiteral("Fuzz Section"), QStringLiteral("FuzzKey"), QStringLiteral("d"));
    const bool quotedByItself = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
                                && value.back() == value.front();
    require(back == value || quotedByItself, "value did not read back", bytes);
    QStringList after;
    IniFile::loadLines(path, after);
    for (const QString& line : before)
        require(after.contains(line) || line.contains(QLatin1String("FuzzKey"), Qt::CaseInsensitive)
                    || line.trimmed().startsWith(QLatin1Char('[')),
                "a line was lost", bytes);
}

void fuzzValText(const QByteArray& bytes)
{
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString text = QString::fromLatin1(bytes);
    require(plain.match(ValText(text)).hasMatch(), "ValText gave no plain decimal text", bytes);
    ValOrZero(text);
    IsNumeric(text);
}

void fuzzBarcode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    clsBarCode bc;
    const int type = static_cast<unsigned char>(bytes.at(0)) % 11;
    const QString text = QString::fromLatin1(bytes.mid(1));
    const QString modules = bc.BarEncode(text, type, bytes.size() % 2 == 0, false);
    for (QChar c : modules)
        require(c == u'0' || c == u'1', "a module that is neither 0 nor 1", bytes);
    if (type == clsBarCode::Code128 && bc.ErrorText.isEmpty()) {
        // The text, then its check value: 0 to 102.
        bool ok = false;
        const int check = bc.pbDataCode.mid(text.size()).toInt(&ok);
        require(ok && check >= 0 && check <= 102, "Code 128 check value out of range", bytes);
    }
}

// Any bytes read as a template; what the writer makes of them reads back to
// the same design (the writer's output is a fixed point).
void fuzzTemplate(const QByteArray& bytes)
{
    TemplateDocument doc;
    doc.parse(bytes);
    QString error;
    const QByteArray written = doc.serialize(&error);
    if (written.isEmpty()) {
        require(!error.isEmpty(), "template written empty without a message", bytes);
        return;
    }
    TemplateDocument again;
    require(again.parse(written).status == TemplateDocument::ReadStatus::Ok, "written template refused", bytes);
    require(again.serialize() == written, "template did not read back as written", bytes);
}

void fuzzOne(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    fuzzIni(bytes);
    fuzzValText(bytes);
    fuzzBarcode(bytes);
    fuzzTemplate(bytes);
}

// The golden template files, which the loop mutates as often as it makes
// inputs from nothing.
QList<QByteArray> templateSeeds()
{
    QList<QByteArray> seeds;
    const QDir dir(QStringLiteral(ZORVEL_SOURCE_DIR "/tests/templates/golden"));
    for (const QString& name : dir.entryList({QStringLiteral("*.dtm")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            seeds << f.readAll();
    }
    return seeds;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzOne(data, size);
    return 0;
}

#ifndef ZORVEL_LIBFUZZER
// A bounded random loop: core_fuzz [iterations] [seed].
int main(int argc, char** argv)
{
    const long iterations = argc > 1 ? std::atol(argv[1]) : 100000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : std::random_device{}();
    std::printf("seed %u, %ld inputs\n", seed, iterations);
    std::mt19937 rng(seed);
    // Bytes that matter to the readers are drawn more often than the rest.
    const char interesting[] = "[]=;'\" \t\r\n\0eE+-.,~0123456789\xA0\xA6\xC2\xCB\xCC\xCD\xC6\xC7\xC8\xEF\xBB\xBF\xFF";
    auto pick = [&] { return static_cast<uint8_t>(interesting[rng() % (sizeof interesting - 1)]); };
    const QList<QByteArray> seeds = templateSeeds();
    std::vector<uint8_t> buf;
    for (long i = 0; i < iterations; ++i) {
        if (!seeds.isEmpty() && i % 2 == 1) {
            const QByteArray& seed = seeds.at(static_cast<qsizetype>(rng() % seeds.size()));
            buf.assign(seed.begin(), seed.end());
            for (int n = 1 + static_cast<int>(rng() % 8); n > 0 && !buf.empty(); --n)
                buf[rng() % buf.size()] = rng() % 2 ? pick() : static_cast<uint8_t>(rng());
        } else {
            const size_t size = rng() % (i % 1000 == 0 ? 20000 : 200);
            buf.resize(size);
            for (uint8_t& b : buf)
                b = rng() % 3 == 0 ? pick() : static_cast<uint8_t>(rng());
        }
        fuzzOne(buf.data(), buf.size());
    }
    std::printf("done\n");
    return 0;
}
#endif
