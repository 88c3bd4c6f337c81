/*
 * Builds the About window as one centred column: icon, name, version and credits. The version
 * comes from the package's information, read through textInfo, and linie gives the text rows their
 * shared look. The constructor does all the work, and the size is fixed once the rows are in.
 */
#include "app/despre.h"

#include "controls/text_atribuit.h"
#include "platform/pachet.h"

#include <QGuiApplication>
#include <QIcon>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QString textInfo(const char *cheie)
{
    const QJsonValue v = Pachet::info().value(QLatin1String(cheie));
    // A missing key or a value that is not a string gives an empty text, so the version line then
    // keeps its frame with a gap.
    return v.isString() ? v.toString() : QString();
}

QLabel *linie(const QString &t, const QFont &f, QWidget *parinte)
{
    auto *l = new QLabel(parinte);
    // Package data is shown as it is, never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(t);
    l->setFont(f);
    l->setAlignment(Qt::AlignHCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

QString FereastraDespre::adresaContact()
{
    return QStringLiteral("contact@dravona.ro");
}

QString FereastraDespre::versiune()
{
    return textInfo("CFBundleShortVersionString") + QStringLiteral(" (build ")
        + textInfo("CFBundleVersion") + QStringLiteral(")");
}

FereastraDespre::FereastraDespre(QWidget *parinte)
    : QDialog(parinte)
{
    setWindowTitle(QStringLiteral("Despre Dravona"));
    setModal(false);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(28, 24, 28, 24);
    l->setSpacing(6);

    auto *icon = new QLabel(this);
    icon->setTextFormat(Qt::PlainText);
    icon->setObjectName(QStringLiteral("icon"));
    QPixmap px(Pachet::resursa(QStringLiteral("AppIcon"), QStringLiteral("icns")));
    // The packaged icon comes first; when it cannot be loaded, the application's window icon
    // stands in, and with neither the label stays empty.
    if (px.isNull())
        px = QGuiApplication::windowIcon().pixmap(64, 64);
    if (!px.isNull())
        icon->setPixmap(px.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setAlignment(Qt::AlignHCenter);
    l->addWidget(icon);

    QLabel *nume = linie(QStringLiteral("Dravona"), fontSistem(17, Greutate::Bold), this);
    nume->setObjectName(QStringLiteral("nume"));
    l->addWidget(nume);
    QLabel *v = linie(versiune(), fontSistem(12), this);
    v->setObjectName(QStringLiteral("versiune"));
    l->addWidget(v);

    QLabel *credite = linie(QStringLiteral("Importul cardurilor, fără clicuri.\n"
                                           "Volantiro Studio S.R.L. · ")
            + adresaContact(),
        fontSistem(11), this);
    credite->setObjectName(QStringLiteral("credite"));
    QPalette p = credite->palette();
    // The credits take the palette's placeholder colour, so they follow the theme.
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    credite->setPalette(p);
    l->addSpacing(6);
    l->addWidget(credite);
    // Measured last, with the rows added: a hint of 260 by 210 becomes 300 by 210.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}
