#pragma once
#include <QString>
#include <QStringList>

// The reads of the connections made on this thread that would keep the file
// (or the server's snapshot) while a person is waited on: an SQLite statement
// still stepping, or a read the database keeps open across turns of the
// event loop. Each names its SQL or its connection.
QStringList steppingReads();

// Every stand-in for a person (box, question, input box, dialog, modal
// window, login) calls this as it shows: a read still stepping fails the
// running test, naming `what` showed.
void expectNoSteppingRead(const QString& what);
