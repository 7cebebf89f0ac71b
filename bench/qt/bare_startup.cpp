// Baseline: the same window written the plain way in Qt, five widgets in code
// with the form's geometry. Ends at its first paint. Built twice: without an
// icon, and with the program's icon (BARE_ICON, a PNG in Qt's resources) set
// the plain way.
#include <QApplication>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
#ifdef BARE_ICON
    QApplication::setWindowIcon(QIcon(BARE_ICON));
#endif
    QWidget window;
    window.setObjectName("Form1");
    window.setWindowTitle("Form1");
    QFont font("Tahoma");
    font.setPixelSize(11);
    window.setFont(font);
    window.setGeometry(0, 0, 426, 251);

    auto* memo = new QPlainTextEdit("Memo1", &window);
    memo->setGeometry(8, 8, 329, 233);
    for (int i = 0; i < 4; ++i) {
        const QString name = QString("Button_1_%1").arg(i + 1);
        auto* button = new QPushButton(name, &window);
        button->setGeometry(343, 8 + 31 * i, 75, 25);
    }
    QuitAtFirstPaint quit([&window] { window.close(); });
    window.show();
    return application.exec();
}
