/*
 * Turns GIO's mount signals into montat and demontat signals that carry a local path. porneste
 * records the mounts already present without announcing them, then connects the two handlers. Both
 * work on m_cai: a mount enters it with its path on arrival, and a removal is reported only for a
 * mount found there.
 */
#include "platform/gio_monitor.h"

#include <gio/gio.h>

namespace {

QString caleLocala(GMount *m)
{
    QString cale;
    if (GFile *rad = g_mount_get_root(m)) {
        // Kernel mounts come native and are the mount table's business.
        char *p = g_file_is_native(rad) ? nullptr : g_file_get_path(rad);
        if (p) {
            cale = QString::fromLocal8Bit(p);
            g_free(p);
        }
        g_object_unref(rad);
    }
    return cale;
}

} // namespace

MonitorGvfs::MonitorGvfs(QObject *parent)
    : QObject(parent)
{ }

MonitorGvfs::~MonitorGvfs()
{
    if (m_monitor) {
        g_signal_handlers_disconnect_by_data(m_monitor, this);
        g_object_unref(m_monitor);
    }
    for (auto it = m_cai.cbegin(); it != m_cai.cend(); ++it)
        g_object_unref(it.key());
}

void MonitorGvfs::porneste()
{
    if (m_monitor)
        return;
    m_monitor = g_volume_monitor_get();
    // The mounts already there are known by path, so that their removal is
    // reported too.
    GList *toate = g_volume_monitor_get_mounts(m_monitor);
    for (GList *l = toate; l; l = l->next) {
        auto *m = static_cast<GMount *>(l->data);
        const QString cale = caleLocala(m);
        if (!cale.isEmpty() && !m_cai.contains(m))
            m_cai.insert(G_MOUNT(g_object_ref(m)), cale);
    }
    g_list_free_full(toate, g_object_unref);
    g_signal_connect(m_monitor, "mount-added", G_CALLBACK(laAdaugare), this);
    g_signal_connect(m_monitor, "mount-removed", G_CALLBACK(laScoatere), this);
}

void MonitorGvfs::laAdaugare(GVolumeMonitor *, GMount *m, void *date)
{
    auto *eu = static_cast<MonitorGvfs *>(date);
    const QString cale = caleLocala(m);
    if (cale.isEmpty() || eu->m_cai.contains(m))
        return;
    // Each key holds one reference, so its address cannot be reused by another mount while it is
    // in the table. The contains test above keeps a repeated signal from taking a second one.
    eu->m_cai.insert(G_MOUNT(g_object_ref(m)), cale);
    Q_EMIT eu->montat(cale);
}

void MonitorGvfs::laScoatere(GVolumeMonitor *, GMount *m, void *date)
{
    auto *eu = static_cast<MonitorGvfs *>(date);
    auto it = eu->m_cai.find(m);
    if (it == eu->m_cai.end())
        return;
    // Copied out first, because erase destroys the stored string.
    const QString cale = it.value();
    eu->m_cai.erase(it);
    g_object_unref(m);
    Q_EMIT eu->demontat(cale);
}
