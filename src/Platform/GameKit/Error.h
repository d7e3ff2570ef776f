#pragma once
#include <optional>
#include <string>

namespace gk {

enum class ErrorCode {
    Unknown = 1,
    Cancelled = 2,
    CommunicationsFailure = 3,
    InvalidPlayer = 5,
    NotAuthenticated = 6,
    InvalidParameter = 17,
    MatchRequestInvalid = 13,
};

// What a game-services request that failed reports.
struct Error {
    ErrorCode code = ErrorCode::Unknown;
    std::string localizedDescription;
};

using OptionalError = std::optional<Error>;

// The error of a request that needs the local player signed in.
inline Error notAuthenticatedError() {
    return {ErrorCode::NotAuthenticated,
            "The requested operation could not be completed because local player has not been authenticated."};
}

} // namespace gk
