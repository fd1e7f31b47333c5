// Linked with one room of the game (or one folder of the engine) whole and only the rooms (folders)
// below it: the link fails when it calls into one above its own.
int main() {
    return 0;
}
