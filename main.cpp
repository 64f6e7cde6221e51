// Program entry: to be filled in with the window.
int main() { return 0; }
