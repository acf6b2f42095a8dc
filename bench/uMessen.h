// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmark programs measure with: the time of a piece of work, the median of runs, the peak
// memory of the process; and the folder a run works in.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace uMessen {

using Uhr = std::chrono::steady_clock;

// The time since a moment; for work that is not one call.
inline double Millisekunden(Uhr::time_point anfang) {
    return std::chrono::duration<double, std::milli>(Uhr::now() - anfang).count();
}

inline double Millisekunden(const std::function<void()>& arbeit) {
    const auto anfang = Uhr::now();
    arbeit();
    return Millisekunden(anfang);
}

inline double Median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    const std::size_t mitte = werte.size() / 2;
    return werte.size() % 2 ? werte[mitte] : (werte[mitte - 1] + werte[mitte]) / 2;
}

inline double SpitzeMiB() {
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    return static_cast<double>(nutzung.ru_maxrss) / 1024.0; // KiB on Linux
}

// A new empty folder under the system's temporary folder; the caller removes it.
inline std::filesystem::path NeuerOrdner() {
    std::string muster = (std::filesystem::temp_directory_path() / "lernquirl-bench-XXXXXX").string();
    if (!mkdtemp(muster.data()))
        throw std::runtime_error("mkdtemp failed");
    return muster;
}

// A new folder with "programm" for the program file's folder and "daten" as the data home
// (XDG_DATA_HOME), as a user's installation has them.
inline std::filesystem::path Arbeitsordner() {
    const std::filesystem::path wurzel = NeuerOrdner();
    std::filesystem::create_directories(wurzel / "programm");
    std::filesystem::create_directories(wurzel / "daten");
    setenv("XDG_DATA_HOME", (wurzel / "daten").c_str(), 1);
    return wurzel;
}

} // namespace uMessen
