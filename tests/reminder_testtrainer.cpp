// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the trainer in the reminder's tests: writes how it was started into "aufruf.txt" beside
// its own file.
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path selbst = fs::read_symlink("/proc/self/exe");
    std::ofstream aufruf(selbst.parent_path() / "aufruf.txt");
    aufruf << "programm=" << argv[0] << "\n";
    for (int i = 1; i < argc; ++i)
        aufruf << "argument=" << argv[i] << "\n";
    aufruf << "ordner=" << fs::current_path().string() << "\n";
    const char* marke = std::getenv("LERNQUIRL_TESTMARKE");
    aufruf << "marke=" << (marke ? marke : "") << "\n";
    return 0;
}
