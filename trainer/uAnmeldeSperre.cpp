// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/uAnmeldeSperre.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock file left by a holder that let go between our open and our lock is no longer the one at the path;
// the next round opens the one that is. Only a race with other logins repeats a round, never a fault.
constexpr int Versuche = 100;

bool AmPfad(int datei, const std::string& pfad) {
    struct stat offen {};
    struct stat dort {};
    return fstat(datei, &offen) == 0 && lstat(pfad.c_str(), &dort) == 0 && offen.st_dev == dort.st_dev &&
           offen.st_ino == dort.st_ino;
}

// The database's own mode, as SQLite gives it to its journal: every account that may write the database
// may open its lock file for writing too, which a lock over the network needs, and no account less.
mode_t SperrRechte(const std::string& datenbankpfad) {
    struct stat datenbank {};
    return stat(datenbankpfad.c_str(), &datenbank) == 0 ? datenbank.st_mode & 0666 : 0600;
}

constexpr int OeffnenOhneUmweg = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// An existing lock file, for writing where this account may, else for reading: a local lock needs no
// write access, only a lock over the network does. Whatever else stands there (a link, a folder, a FIFO, a
// device) is not opened at all. -1 with errno ENOENT when the file went away meanwhile, -1 with another errno
// when it is in the way.
int VorhandeneOeffnen(const std::string& pfad) {
    struct stat dort {};
    if (lstat(pfad.c_str(), &dort) != 0)
        return -1;
    if (!S_ISREG(dort.st_mode)) {
        errno = EEXIST;
        return -1;
    }
    int datei = open(pfad.c_str(), O_RDWR | OeffnenOhneUmweg);
    if (datei < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        datei = open(pfad.c_str(), O_RDONLY | OeffnenOhneUmweg);
    struct stat offen {};
    if (datei >= 0 && (fstat(datei, &offen) != 0 || !S_ISREG(offen.st_mode))) {
        close(datei);
        errno = EEXIST;
        return -1;
    }
    return datei;
}

} // namespace

std::string SperrDateiPfad(const std::string& datenbankpfad, const std::string& benutzer) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(benutzer), QCryptographicHash::Sha256).toHex();
    return datenbankpfad + "." + digest.toStdString() + ".lock";
}

TAnmeldeSperre::~TAnmeldeSperre() {
    Freigeben();
}

TSperrStand TAnmeldeSperre::Nehmen(const std::string& datenbankpfad, const std::string& benutzer) {
    Freigeben();
    const std::string pfad = SperrDateiPfad(datenbankpfad, benutzer);
    const mode_t rechte = SperrRechte(datenbankpfad);
    for (int versuch = 0; versuch < Versuche; ++versuch) {
        int datei = open(pfad.c_str(), O_RDWR | O_CREAT | O_EXCL | OeffnenOhneUmweg, rechte);
        const bool neu = datei >= 0;
        if (neu) {
            fchmod(datei, rechte); // past the umask
        } else if (errno != EEXIST) {
            return TSperrStand::Ungeschuetzt;
        } else if ((datei = VorhandeneOeffnen(pfad)) < 0) {
            if (errno == ENOENT)
                continue;
            return TSperrStand::ImWeg;
        }
        if (flock(datei, LOCK_EX | LOCK_NB) != 0) {
            const bool vergeben = errno == EWOULDBLOCK;
            if (neu && !vergeben)
                unlink(pfad.c_str());
            close(datei);
            return vergeben ? TSperrStand::Vergeben : TSperrStand::Ungeschuetzt;
        }
        if (!AmPfad(datei, pfad)) {
            close(datei);
            continue;
        }
        Datei = datei;
        Pfad = pfad;
        Halter = getpid();
        return TSperrStand::Genommen;
    }
    return TSperrStand::Vergeben;
}

void TAnmeldeSperre::Freigeben() {
    if (Datei < 0)
        return;
    // Removed while still locked, so that nobody takes over a file that is no longer at the path; a forked
    // child only closes its copy. Where only a file's owner may remove it (a folder with the sticky bit),
    // the file stays for the next login to take over.
    if (Halter == getpid() && AmPfad(Datei, Pfad))
        unlink(Pfad.c_str());
    close(Datei);
    Datei = -1;
}
