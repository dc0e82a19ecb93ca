#pragma once
#include "app/db/viewdefinitions.h"
#include "systemtools.h"

// The sqlite3 shell, which registers nothing of the program: what another
// SQLite tool sees of a database file.
namespace SqliteShell {

// Starts the shell on the file with `script` and waits until it says `mark`;
// its input stays open, so it then waits for the next line (inside a
// transaction, if the script opened one). What it said.
inline QByteArray startUntil(QProcess& shell, const QString& file, const QString& script, const QByteArray& mark)
{
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file});
    shell.write(script.toUtf8());
    QByteArray said;
    while (!said.contains(mark) && shell.waitForReadyRead(30000))
        said += shell.readAll();
    EXPECT_TRUE(said.contains(mark)) << said.toStdString();
    return said;
}

// Another program holding the write lock of a file for a moment: the shell
// inside a transaction that ran `sql` (if any), committed after `seconds`.
// "BEGIN EXCLUSIVE" keeps readers out too.
class WriteLock {
public:
    WriteLock(const QString& file, const QString& sql, double seconds = 1.5,
              const QString& begin = QStringLiteral("BEGIN IMMEDIATE"))
    {
        // Its commit waits for the readers as the program's statements do.
        m_said = startUntil(m_shell, file,
                            QStringLiteral(".timeout 5000\n%1;\n%2.print locked\n.shell sleep %3\nCOMMIT;\n")
                                .arg(begin, sql.isEmpty() ? QString() : sql + QStringLiteral(";\n"))
                                .arg(seconds),
                            "locked");
        m_shell.closeWriteChannel();
    }
    // Waits for the shell's commit.
    ~WriteLock() { finish(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // Waits for the commit; true when the shell committed without a word.
    bool finish()
    {
        if (m_shell.state() != QProcess::NotRunning)
            m_shell.waitForFinished(30000);
        m_said += m_shell.readAll();
        return m_shell.exitCode() == 0 && m_said.trimmed() == "locked";
    }

private:
    QProcess m_shell;
    QByteArray m_said;
};

// Another program holding the file until release(): the shell inside the
// transaction `begin` opened ("BEGIN; SELECT ..." reads, "BEGIN EXCLUSIVE"
// keeps every other connection out).
class Hold {
public:
    Hold(const QString& file, const QString& begin)
    {
        startUntil(m_shell, file, QStringLiteral(".timeout 5000\n%1;\n.print held\n").arg(begin), "held");
    }
    ~Hold() { release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Ends the transaction and the shell.
    void release()
    {
        if (m_shell.state() == QProcess::NotRunning)
            return;
        m_shell.write("COMMIT;\n");
        m_shell.closeWriteChannel();
        m_shell.waitForFinished(30000);
    }

private:
    QProcess m_shell;
};

// Another program in the middle of a large write: the shell inside a
// transaction that ran `sql` on a cache too small for its changes, so part
// of them is in the file already and the pages they replaced are in the
// journal. It holds the file's write lock until kill() ends it as a crash or
// a power loss would, which leaves that journal for the next reader to roll back.
// `pragmas` run before the transaction: with "PRAGMA synchronous = OFF" the
// journal is left for a roll-back even where a reader kept the shell from
// writing to the file itself.
class UnfinishedWrite {
public:
    UnfinishedWrite(const QString& file, const QString& sql, const QString& pragmas = {})
    {
        QString script = QStringLiteral(".timeout 5000\nPRAGMA cache_size = 10;\n");
        if (!pragmas.isEmpty())
            script += pragmas + QStringLiteral(";\n");
        startUntil(m_shell, file, script + QStringLiteral("BEGIN;\n%1;\n.print writing\n").arg(sql), "writing");
    }
    ~UnfinishedWrite() { kill(); }
    UnfinishedWrite(const UnfinishedWrite&) = delete;
    UnfinishedWrite& operator=(const UnfinishedWrite&) = delete;

    // SIGKILL, and waits for the end.
    void kill()
    {
        if (m_shell.state() == QProcess::NotRunning)
            return;
        m_shell.kill();
        m_shell.waitForFinished(30000);
    }

private:
    QProcess m_shell;
};

// Another program's one write, waiting at most `busyMs` for the file: empty
// when it went through, else what the shell said ("database is locked").
inline QString writeNow(const QString& file, const QString& sql, int busyMs = 200)
{
    int exit = 0;
    const QString said = tool(QStringLiteral("sqlite3"),
                              {QStringLiteral("-bail"), QStringLiteral("-cmd"), QStringLiteral(".timeout %1").arg(busyMs),
                               file, sql},
                              {}, &exit)
                             .trimmed();
    return exit == 0 ? said : said + QStringLiteral(" (exit %1)").arg(exit);
}

inline QString integrityCheck(const QString& file)
{
    int exit = 0;
    return tool(QStringLiteral("sqlite3"), {file, QStringLiteral("PRAGMA integrity_check")}, {}, &exit).trimmed();
}

// "view: error" for every view of the program the shell cannot read.
inline QStringList unreadableViews(const QString& file)
{
    QStringList out;
    for (const QString& view : ViewDefinitions::names()) {
        int exit = 0;
        const QString said =
            tool(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(view)},
                 {}, &exit);
        if (exit != 0)
            out << view + QStringLiteral(": ") + said.trimmed();
    }
    return out;
}

}
