#pragma once

// The purchase dispatcher: every purchase code that shops, offers and the boss offer request is
// granted at once, inside the game, through the one goods table; nothing leaves the machine and
// nothing can fail. A code outside the table grants nothing.
class MessageSMS {
public:
    // The one dispatcher, made on first use.
    static MessageSMS* getInstance();

    // Requests the goods of code; they are granted (and their screens refreshed) before it returns.
    void sendMessage(int code);
    // Grants the goods of code from the goods table, then runs the refresh that goes with them.
    void doReslut(int code);
    // The code requested last; -1 before any request.
    int getLastCode() const { return lastCode; }
    // Back to no request made, as a fresh process starts.
    void forget() { lastCode = -1; }

private:
    MessageSMS() = default;
    int lastCode = -1;
};
