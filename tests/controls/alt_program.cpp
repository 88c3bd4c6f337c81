// Another program for the X tests: a plain managed window of its own colour
// with a text field over all of it. It prints its window id once shown, then
// "clic X Y" for every press and "text T" for every change of its field.
//   alt_program X Y LATIME INALTIME
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>

namespace {

class Camp : public QLineEdit
{
protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        std::printf("clic %d %d\n", int(e->globalPosition().x()), int(e->globalPosition().y()));
        std::fflush(stdout);
        QLineEdit::mousePressEvent(e);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5)
        return 2;
    Camp camp;
    camp.setWindowTitle(QStringLiteral("alt"));
    camp.setStyleSheet(QStringLiteral("QLineEdit { background: #2040c0; border: none; }"));
    camp.setGeometry(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt());
    QObject::connect(&camp, &QLineEdit::textChanged, [](const QString &t) {
        std::printf("text %s\n", qPrintable(t));
        std::fflush(stdout);
    });
    camp.show();
    camp.activateWindow();
    camp.setFocus();
    std::printf("fereastra %llu\n", static_cast<unsigned long long>(camp.winId()));
    std::fflush(stdout);
    return app.exec();
}
