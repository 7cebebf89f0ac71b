// One run for sites_bench on Qt (bench/queued_clicks.h): the clicks posted as
// the mouse's, until the memo holds every line and its appends are closed.
#include "bench/queued_clicks.h"
#include "started_form.h"
#include "tests/guarded_main.h"

#include <QtWidget.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

void PostClick(QWidget* button)
{
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(button, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
}

int Run(int argc, char* argv[])
{
    bench::OffscreenUnlessChosen();
    QApplication toolkit(argc, argv);
    bench::StartForm();
    auto* memo = static_cast<QPlainTextEdit*>(QtWidget(*Form1->Memo1));
    return bench::QueuedClicks(
        argc, argv,
        [memo](int clicks, int lines) {
            for (int i = 0; i < clicks; ++i)
                PostClick(QtWidget(*Form1->Button_1_2));
            for (int turn = 0; memo->document()->blockCount() < lines && turn < 1000; ++turn)
                QCoreApplication::processEvents();
            // The appends' batch closes: the memo is laid out and scrolled to its end.
            QCoreApplication::processEvents();
        },
        [memo] { return memo->document()->blockCount(); });
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("queued_clicks", [&] { return Run(argc, argv); });
}
