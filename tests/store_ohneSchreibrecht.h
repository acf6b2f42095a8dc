// SPDX-License-Identifier: GPL-3.0-or-later
// Root may write into read-only folders and files, so a check of such a failure forks and runs as the
// ordinary user "nobody". The check returns an empty text when it holds, otherwise what went wrong.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

inline void OhneSchreibrecht(const std::filesystem::path& wurzel,
                             const std::function<std::string()>& pruefung) {
    EXPECT_EXIT(
        {
            if (geteuid() == 0) {
                constexpr uid_t niemand = 65534;
                std::error_code fehler;
                if (chown(wurzel.c_str(), niemand, niemand) != 0)
                    _exit(2);
                for (const auto& eintrag : std::filesystem::recursive_directory_iterator(wurzel, fehler))
                    if (lchown(eintrag.path().c_str(), niemand, niemand) != 0)
                        _exit(2);
                if (setgid(niemand) != 0 || setuid(niemand) != 0)
                    _exit(2);
            }
            const std::string meldung = pruefung();
            std::fputs(meldung.c_str(), stderr);
            std::fflush(stderr);
            _exit(meldung.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// An empty text when the two agree, otherwise both.
inline std::string Vergleich(const std::string& was, const std::string& ist, const std::string& soll) {
    return ist == soll ? std::string() : was + ": \"" + ist + "\", erwartet \"" + soll + "\"\n";
}
