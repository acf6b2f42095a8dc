// The due reminder LernquirlFaellig.
int main() { return 0; }
