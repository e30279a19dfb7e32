// Linked with the whole of one layer and nothing but what that layer links:
// a call into a layer above it (or beside it) is an undefined symbol here.
int main() { return 0; }
