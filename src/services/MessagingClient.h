#pragma once

#include <functional>
#include <string>

namespace dice {

// The push-messaging client: a registration token received, and a message received with its sender.
// The local client of desktop, headless and web has no messaging service and never raises either.
class MessagingClient {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& sender)>;

    virtual ~MessagingClient() = default;

    // Replaces the handlers; empty handlers unsubscribe.
    void Subscribe(TokenHandler onToken, MessageHandler onMessage) {
        onToken_ = std::move(onToken);
        onMessage_ = std::move(onMessage);
    }

protected:
    void RaiseTokenReceived(const std::string& token) const {
        if (onToken_) onToken_(token);
    }
    void RaiseMessageReceived(const std::string& sender) const {
        if (onMessage_) onMessage_(sender);
    }

private:
    TokenHandler onToken_;
    MessageHandler onMessage_;
};

}  // namespace dice
