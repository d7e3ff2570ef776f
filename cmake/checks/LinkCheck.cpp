// Linked with every object of one layer (cmake/Layers.cmake): building it is the check.
int main() { return 0; }
