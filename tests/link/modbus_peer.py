"""A pymodbus server with 256 holding registers at address 7; register n starts as 1000 + n.

Usage: modbus_peer.py tcp|serial rtu|ascii|mbap. Prints its port or device, then serves until its input ends.
"""
import asyncio
import os
import sys
import tty

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server.async_io import ModbusSerialServer, ModbusTcpServer
from pymodbus.transaction import ModbusAsciiFramer, ModbusRtuFramer, ModbusSocketFramer

FRAMERS = {"rtu": ModbusRtuFramer, "ascii": ModbusAsciiFramer, "mbap": ModbusSocketFramer}


def null_modem(loop):
    """Two pseudo-terminals, each of which hears what is written to the other."""
    (near, near_device), (far, far_device) = os.openpty(), os.openpty()
    for source, target, device in (near, far, near_device), (far, near, far_device):
        tty.setraw(device)
        loop.add_reader(source, lambda source=source, target=target: os.write(target, os.read(source, 1024)))
    return os.ttyname(near_device), os.ttyname(far_device)


async def main(medium, framer):
    loop = asyncio.get_running_loop()
    registers = ModbusSequentialDataBlock(0, [1000 + n for n in range(256)])
    context = ModbusServerContext({7: ModbusSlaveContext(hr=registers, zero_mode=True)}, single=False)
    if medium == "tcp":
        server = ModbusTcpServer(context, FRAMERS[framer], address=("127.0.0.1", 0))
        loop.create_task(server.serve_forever())
        await server.serving
        place = server.server.sockets[0].getsockname()[1]
    else:
        own, place = null_modem(loop)
        server = ModbusSerialServer(context, FRAMERS[framer], port=own)
        await server.start()
    print(place, flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    os._exit(0)


asyncio.run(main(*sys.argv[1:]))
