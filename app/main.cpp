// korvio-tilaus: the desktop program. Start-up proper lives in the shell; until the
// shell's start-up routine is linked in, the program says so and ends.
#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream(stderr) << "Korvio Tilaustenkäsittely: käynnistys ei ole vielä valmis.\n";
    return 0;
}
