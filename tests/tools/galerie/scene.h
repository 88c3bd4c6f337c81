#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// One window of the gallery: a name (also the PNG's) and how to build it.
struct Scena
{
    QString nume;
    std::function<QWidget *()> construieste;
};

QList<Scena> sceneControale();
