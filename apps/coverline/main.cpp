// Placeholder entry point; replaced by the full command-line program.
int main() { return 0; }
