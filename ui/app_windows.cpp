#include "ui/app_windows.h"

#include "platform/progress_splash.h"

TAppWindows::TAppWindows()
{
    TMSForm2 = std::make_unique<TTMSForm2>();
    // Its creation saves the default colour options.
    Form1 = std::make_unique<TForm1>();
    // Its progress counters report to the main window's splash screen.
    Form2 = std::make_unique<TForm2>(&TMSForm2->progresssplash());
    Form2->setcoloroptionswindow(Form1.get());
    TMSForm2->setcoloroptionswindow(Form1.get());
    TMSForm2->setvideowindow(Form2.get());
}

// The other windows hold nothing of the main window's, but the video window
// uses its splash screen: they go first.
TAppWindows::~TAppWindows()
{
    Form2.reset();
    Form1.reset();
    TMSForm2.reset();
}
