/*
 * Turns a document's text into a server answer, catching a parse failure and passing on its
 * message as the answer's error text.
 */
#include "platform/services/RemoteConfigServer.h"

#include <exception>

namespace eng {

RemoteServerAnswer RemoteServerAnswer::FromText(const std::string& text,
                                                const std::string& source) {
    RemoteServerAnswer answer;
    try {
        answer.entries = RemoteDocument::Parse(text, source);
        // Set only after Parse returns; if it throws, the default kind, Error, stands.
        answer.kind = Kind::Values;
    } catch (const std::exception& e) {
        answer.error = e.what();
    }
    return answer;
}

}  // namespace eng
