#include "app/pornire.h"

#include <QApplication>

int Pornire::ruleaza(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dravona"));
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
