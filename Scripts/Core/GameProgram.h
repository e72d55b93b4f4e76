#pragma once
// The whole program: reads the command line, sets up the platform, runs the start scene and, for a
// headless stage run, gives the outcome line. One run after another in the same process is fine (the
// soak does that).
#include <string>

namespace Core {

class GameProgram {
public:
    // The program's exit status. The outcome line of a headless stage run goes to `outcome`, or to stdout
    // when it is null.
    static int Run(int argc, char** argv, std::string* outcome = nullptr);
};

}  // namespace Core
