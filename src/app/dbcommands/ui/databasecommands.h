#pragma once
#include <functional>

#include <QString>

class Database;
class ServerDatabases;
struct DbParams;
class MainWindowPort;

// The "New Database" and "Connect" commands of the main window's database
// menu: new file and server databases built from the schema catalogue, and
// switching the program to a file or a server database.
class DatabaseCommands {
public:
    explicit DatabaseCommands(MainWindowPort& main);

    void connectFile();
    void connectServer();
    // A new file database with product descriptions of that width.
    void newFile(int descriptionWidth);
    void newServer();

    // Runs last inside the transaction that builds a new database; false
    // makes the build fail there (lets tests break it half-way).
    static std::function<bool(Database&)> afterBuild;

private:
    // Connects the file chosen or made. When the settings file cannot take
    // it, one box says what was done (`done` first) beside the settings
    // file's words.
    void connectChosenFile(const QString& path, const QString& done);
    // Connects to other books, of the settings' type `type`, the session
    // going over only once they connected; then `remember` names them in the
    // settings. A refusal leaves the program on the books it had.
    void connectTo(const DbParams& target, const QString& type, const QString& name, const QString& done,
                   const std::function<bool()>& remember);
    // The marks of the connect items as the settings' type gives them: a
    // Connect that did not go over leaves them as they were (a click on
    // the item turns its own mark).
    void markTypeInUse();
    // Builds the named server database (in the place of the existing one);
    // false after the failure was shown.
    bool build(ServerDatabases& server, const QString& name, bool exists);

    MainWindowPort& m_main;
};
