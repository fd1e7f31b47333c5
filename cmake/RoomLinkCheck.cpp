// Linked with one room of the game whole and only the rooms below it: the link fails when the room
// calls into a room above its own.
int main() {
    return 0;
}
