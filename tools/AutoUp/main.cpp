// The program starts this when the user asks for an update. Updates of this program come through the
// system's package manager, so nothing is downloaded or installed here.
#include <cstdio>

int main() {
    std::puts("Updates for this program come through the system's package manager.");
    return 0;
}
