#pragma once

// What must end before the program waits on a person (a box, a question, a
// modal window, a standard dialog): the reads the database keeps open across
// turns of the event loop, which on a file would keep every other program's
// save waiting for as long as the person takes. The database installs it;
// the services sit below it and cannot ask it themselves.
namespace UserWait {
void install(void (*before)());
// Called by the services before they present anything.
void starts();
}
