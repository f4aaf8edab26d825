/*
 * Runs a request's handler only when the command is known and has all its arguments.
 */
#include "net/command_runner.h"

#include "net/command_table.h"

namespace korvanta::net {

Answer RunRequest(const Request& request, RigControl& rig) {
  if (request.command == nullptr || !request.Complete()) return Answer{kNotAvailable, {}};
  return request.command->run(request, rig);
}

}  // namespace korvanta::net
