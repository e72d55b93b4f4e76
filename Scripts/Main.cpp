// The game's entry point.
#include "Scripts/Core/GameProgram.h"

int main(int argc, char** argv) {
    return Core::GameProgram::Run(argc, argv);
}
