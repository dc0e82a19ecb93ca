/*
 * Builds a bare main window with the application title, 700 by 433 pixels.
 */
#include "app/frmmain.h"
#include "app/appstate.h"

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(appState().AppTitle);
    resize(700, 433);
}
