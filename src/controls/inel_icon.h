#pragma once

#include <QWidget>

#include <optional>

class IconMat;

// A media icon set in a ring. The ring marks the item as selected, shows how
// full the medium is (green, then amber, then red), or, while the backup
// mirror runs, its percentage and file count in place of the icon.
class InelIcon : public QWidget
{
    Q_OBJECT

public:
    struct Backup
    {
        double fractie = 0;
        int facute = 0;
        int total = 0;
        bool oprit = false;
    };

    // Framed in the parent's design coordinates.
    explicit InelIcon(const QRectF &cadru, QWidget *parent = nullptr);

    // The icon in the middle; callers set its kind through it.
    IconMat *icon() const { return m_icon; }

    bool ales() const { return m_ales; }
    double fractie() const { return m_fractie; }
    bool activ() const { return m_activ; }
    const std::optional<Backup> &backup() const { return m_backup; }

    // Every assignment redraws, also when the value is the same.
    void seteazaAles(bool ales);
    void seteazaFractie(double fractie);
    // Also dims or lights the icon.
    void seteazaActiv(bool activ);
    // The icon is hidden exactly while a record is present.
    void seteazaBackup(const std::optional<Backup> &backup);

    // "42%": whole percent, rounded down.
    static QString textProcent(double fractie);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void deseneaza(QPainter &p, const QSizeF &marime) const;

    IconMat *m_icon;
    bool m_ales = false;
    double m_fractie = 0;
    bool m_activ = true;
    std::optional<Backup> m_backup;
};
