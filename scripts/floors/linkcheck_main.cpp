// Entry point of the link checks: each links one library's every object with only the libraries it
// links itself. It is never run.
int main() { return 0; }
