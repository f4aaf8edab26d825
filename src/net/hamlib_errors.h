#pragma once
// The Hamlib error numbers this port answers with, as "RPRT -n". The texts
// are what rigctl -m 2 prints when a server answers each number.
namespace korvanta::net {

inline constexpr int kOk = 0;
inline constexpr int kInvalidParameter = -1;  // "Invalid parameter"
inline constexpr int kTimedOut = -5;          // "Communication timed out"
inline constexpr int kProtocolError = -8;     // "Protocol error"
// "Command rejected by the rig": another remote client holds the lease.
inline constexpr int kRejected = -9;
inline constexpr int kNotAvailable = -11;     // "Feature not available"
// "Security error password not provided or crypto failure": a client
// that may only read, or a secret refused.
inline constexpr int kSecurityRefused = -19;

}  // namespace korvanta::net
