#pragma once

#include <QHash>
#include <QObject>
#include <QString>

typedef struct _GVolumeMonitor GVolumeMonitor;
typedef struct _GMount GMount;

// Shares mounted and unmounted through GVfs. They all live inside one FUSE
// mount, so the kernel's mount table never changes for them; GIO's volume
// monitor tells. Only GVfs mounts with a local path are reported. Main thread.
class MonitorGvfs : public QObject
{
    Q_OBJECT
public:
    explicit MonitorGvfs(QObject *parent = nullptr);
    ~MonitorGvfs() override;

    void porneste();

Q_SIGNALS:
    void montat(const QString &cale);
    void demontat(const QString &cale);

private:
    static void laAdaugare(GVolumeMonitor *, GMount *m, void *date);
    static void laScoatere(GVolumeMonitor *, GMount *m, void *date);

    GVolumeMonitor *m_monitor = nullptr;
    // The path a mount had when it came: at removal it may no longer be known.
    QHash<GMount *, QString> m_cai;
};
