#pragma once

#include <utility>

// Owns one file descriptor. Closing is explicit where its result matters: on
// NFS, FUSE and some local file systems a deferred write error is reported
// only by close(), so a copy is not done until inchide() said 0.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor() { inchide(); }
    Descriptor(Descriptor &&alt) noexcept
        : m_fd(std::exchange(alt.m_fd, -1))
    { }
    Descriptor &operator=(Descriptor &&alt) noexcept
    {
        if (this != &alt) {
            inchide();
            m_fd = std::exchange(alt.m_fd, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    explicit operator bool() const { return valid(); }

    // 0, or the errno of a failed close. The descriptor is gone either way
    // (Linux frees it even when close reports an error; retrying could close
    // a descriptor another thread has just been given).
    int inchide();
    // Hands the descriptor over without closing it.
    int elibereaza() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// Renames din to in (both relative to their folder descriptors, or AT_FDCWD)
// without ever replacing a file already at in. 0, or an errno (EEXIST when
// the name is taken).
int redenumesteFaraInlocuire(int dirDin, const char *din, int dirIn, const char *in);
