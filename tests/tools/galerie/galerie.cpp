// The controls gallery: every drawn control in a window of its own, for
// people to look at. With --png DIR it writes each window to DIR/<name>.png
// and exits instead of showing them.
#include "scene.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString dosar;
    const QStringList args = app.arguments();
    const int i = int(args.indexOf(QStringLiteral("--png")));
    if (i >= 0) {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "folosire: galerie [--png DOSAR]\n");
            return 2;
        }
        dosar = args[i + 1];
        if (!QDir().mkpath(dosar)) {
            std::fprintf(stderr, "nu pot crea %s\n", qPrintable(dosar));
            return 1;
        }
    }
    QList<QWidget *> ferestre;
    int x = 20;
    for (const Scena &s : sceneControale()) {
        QWidget *w = s.construieste();
        w->setWindowTitle(s.nume);
        if (!dosar.isEmpty()) {
            const QString cale = QDir(dosar).filePath(s.nume + QStringLiteral(".png"));
            if (!w->grab().save(cale)) {
                std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(cale));
                return 1;
            }
            std::printf("%s\n", qPrintable(cale));
            delete w;
            continue;
        }
        w->move(x, 40);
        x += 40;
        w->show();
        ferestre << w;
    }
    if (!dosar.isEmpty())
        return 0;
    const int rc = app.exec();
    qDeleteAll(ferestre);
    return rc;
}
