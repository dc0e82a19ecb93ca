/*
 * Uses Python's csv module through /usr/bin/python3 as the reference for reading and writing CSV
 * files. read has the script print csv.reader's rows as JSON and parses them into string lists;
 * write sends the rows as compact JSON on stdin for csv.writer.
 */
#include "pythoncsv.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the script with python3 -c and its arguments. Closing stdin lets json.load see the end of
// the input. A timeout after 30 s or a nonzero exit fails the test and prints stderr, and stdout
// is returned either way.
QByteArray python(const char* script, const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

}

namespace PythonCsv {

QList<QStringList> read(const QString& path, const QString& encoding)
{
    const QByteArray out = python("import csv, json, sys\n"
                                  "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                                  "    print(json.dumps(list(csv.reader(f))))\n",
                                  {path, encoding}, {});
    QList<QStringList> rows;
    // Output that is not a JSON array parses to an empty array, which gives no rows.
    for (const QJsonValue& row : QJsonDocument::fromJson(out).array()) {
        QStringList fields;
        for (const QJsonValue& f : row.toArray())
            fields << f.toString();
        rows << fields;
    }
    return rows;
}

void write(const QString& path, const QList<QStringList>& rows, const QString& encoding)
{
    QJsonArray all;
    for (const QStringList& row : rows)
        all.append(QJsonArray::fromStringList(row));
    python("import csv, json, sys\n"
           "rows = json.load(sys.stdin)\n"
           "with open(sys.argv[1], 'w', newline='', encoding=sys.argv[2]) as f:\n"
           "    csv.writer(f).writerows(rows)\n",
           {path, encoding}, QJsonDocument(all).toJson(QJsonDocument::Compact));
}

}
