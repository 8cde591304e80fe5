#include "link/connect_device.h"
#include "link/identify_device.h"
#include "link/prepare_connection.h"
#include "link/transaction.h"

namespace tamiq {

std::optional<InputError> PrepareConnection(sRequest&, ConnectionCode, const ConnectionInputs&)
{
    return InputError{.Code = ErrorCode::NotImplemented};
}
void CloseConnection(sRequest&) {}
bool ConnectDevice(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}
bool IdentifyDevice(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

} // namespace tamiq
