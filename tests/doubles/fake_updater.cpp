// Stands in for the maker's updater programs in the tests. Copied into a test's program
// folder under an updater's name, it records how it was started and the job file it finds
// there, then behaves as the folder's updater_behaviour.txt says:
//   exit N     end with exit code N (default 0)
//   sleep MS   wait that long before ending
// updater_record.txt: "program=<file name>", "cwd=<working folder>", then "arg=<argument>" each.
// updater_job_seen.xml: a copy of Ethernet_Update.xml when the folder holds one.
// updater_done.txt: written last, once the program is about to end.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = fs::absolute(argv[0]);
    const fs::path folder = self.parent_path();

    {
        std::ofstream record(folder / "updater_record.txt", std::ios::trunc);
        record << "program=" << self.filename().string() << '\n';
        record << "cwd=" << fs::current_path(ec).string() << '\n';
        for (int i = 1; i < argc; ++i)
            record << "arg=" << argv[i] << '\n';
    }
    const fs::path job = folder / "Ethernet_Update.xml";
    if (fs::exists(job))
        fs::copy_file(job, folder / "updater_job_seen.xml", fs::copy_options::overwrite_existing, ec);

    int exitCode = 0;
    int sleepMs = 0;
    std::ifstream behaviour(folder / "updater_behaviour.txt");
    std::string word;
    while (behaviour >> word) {
        if (word == "exit")
            behaviour >> exitCode;
        else if (word == "sleep")
            behaviour >> sleepMs;
    }
    if (sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    std::ofstream(folder / "updater_done.txt") << "done\n";
    return exitCode;
}
