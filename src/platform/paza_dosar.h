#pragma once

#include "platform/descriptor.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

// A kernel watch (inotify) on one folder, read on the thread that owns it.
// It reports names created, deleted, moved in or out, files closed after a
// write and attribute changes (programs that set times after writing), and
// the folder itself going. Not every write: a long copy into the folder would
// otherwise never let a debounce settle.
class PazaDosar : public QObject
{
public:
    static constexpr std::uint32_t masca = 0x00000100 /* IN_CREATE */
        | 0x00000200 /* IN_DELETE */ | 0x00000040 /* IN_MOVED_FROM */
        | 0x00000080 /* IN_MOVED_TO */ | 0x00000400 /* IN_DELETE_SELF */
        | 0x00000800 /* IN_MOVE_SELF */ | 0x00000004 /* IN_ATTRIB */
        | 0x00000008 /* IN_CLOSE_WRITE */;

    // A watch descriptor for cale, invalid when it cannot be watched. Adding
    // looks the path up, which can hang on a dead share: on a network or FUSE
    // volume it is given a time limit (late reads as not watched; the late
    // descriptor is closed when the lookup returns). Blocks: call it off the
    // main thread.
    static std::shared_ptr<Descriptor> deschide(const QString &cale);

    // Reads fd on this thread's event loop; laSchimbare runs once per batch
    // of events. Destroying the watch closes its descriptor.
    PazaDosar(Descriptor fd, std::function<void()> laSchimbare, QObject *parinte = nullptr);
    ~PazaDosar() override;

private:
    void citeste();

    Descriptor m_fd;
    QSocketNotifier *m_notificator = nullptr;
    std::function<void()> m_laSchimbare;
};
