-- WAV files as the render reads and writes them: the input in any encoding our
-- host writes (PCM 16, 24 or 32 bit or IEEE float 32 bit, mono or stereo), each
-- channel taken apart as 32-bit float samples, little-endian, as raw bytes; the
-- output written back as our host writes its renders, so that data chunks can be
-- compared byte for byte.
local wav = {}

local PCM, FLOAT, EXTENSIBLE = 1, 3, 0xFFFE

local function read_all(path)
  local file, problem = io.open(path, "rb")
  if not file then error(path .. ": cannot read (" .. tostring(problem) .. ")", 0) end
  local bytes = file:read("a")
  file:close()
  return bytes
end

-- The fmt chunk's fields and the data chunk's bytes; chunks are padded to even sizes.
local function chunks(path, bytes)
  if #bytes < 12 or bytes:sub(1, 4) ~= "RIFF" or bytes:sub(9, 12) ~= "WAVE" then
    error(path .. " is not a RIFF WAVE file", 0)
  end
  local format, data
  local at = 13
  while at + 8 <= #bytes + 1 do
    local tag, size = bytes:sub(at, at + 3), string.unpack("<I4", bytes, at + 4)
    if at + 8 + size > #bytes + 1 then error(path .. ": the " .. tag .. " chunk is cut short", 0) end
    if tag == "fmt " then
      format = bytes:sub(at + 8, at + 7 + size)
    elseif tag == "data" then
      data = bytes:sub(at + 8, at + 7 + size)
      break
    end
    at = at + 8 + size + size % 2
  end
  if not format or #format < 16 then error(path .. " has no complete fmt chunk", 0) end
  if not data then error(path .. " has no data chunk", 0) end
  local tag, channels, rate, _, align, bits = string.unpack("<I2I2I4I4I2I2", format)
  if tag == EXTENSIBLE and #format >= 40 then tag = string.unpack("<I2", format, 25) end
  return { tag = tag, channels = channels, rate = rate, align = align, bits = bits }, data
end

-- One sample of each PCM width as a float, the value our host reads: the
-- integer over 2^(bits-1), rounded once to single precision.
local PCM_DECODERS = {
  [16] = { pattern = "<i2", scale = 2.0 ^ -15 },
  [24] = { pattern = "<i3", scale = 2.0 ^ -23 },
  [32] = { pattern = "<i4", scale = 2.0 ^ -31 },
}

-- Reads path: { rate, frames, channels = { left bytes, right bytes } }, a mono
-- file giving the same bytes to both channels as our host plays it.
function wav.read_channels(path)
  local format, data = chunks(path, read_all(path))
  if format.channels ~= 1 and format.channels ~= 2 then
    error(path .. " has " .. format.channels .. " channels; only mono and stereo are supported", 0)
  end
  local width = format.bits // 8
  local decoder = PCM_DECODERS[format.bits]
  if not ((format.tag == FLOAT and format.bits == 32) or (format.tag == PCM and decoder)) then
    error(path .. ": unsupported encoding (format tag " .. format.tag .. ", " .. format.bits ..
      " bits; supported: PCM 16, 24 and 32 bit, IEEE float 32 bit)", 0)
  end
  if format.align ~= format.channels * width or #data % format.align ~= 0 then
    error(path .. " has an inconsistent fmt chunk or a data chunk that ends inside a frame", 0)
  end
  local frames = #data // format.align
  local channels = {}
  for channel = 1, format.channels do
    local samples = {}
    for frame = 0, frames - 1 do
      local at = frame * format.align + (channel - 1) * width + 1
      if format.tag == FLOAT then
        samples[frame + 1] = data:sub(at, at + 3)
      else
        samples[frame + 1] = string.pack("<f", string.unpack(decoder.pattern, data, at) * decoder.scale)
      end
    end
    channels[channel] = table.concat(samples)
  end
  channels[2] = channels[2] or channels[1]
  return { rate = format.rate, frames = frames, channels = channels }
end

-- The samples of a mono 32-bit float file, as Ardour writes its bounces.
function wav.read_mono_float(path)
  local format, data = chunks(path, read_all(path))
  if format.tag ~= FLOAT or format.bits ~= 32 or format.channels ~= 1 then
    error(path .. ": expected mono 32-bit float, found format tag " .. format.tag .. ", " .. format.bits ..
      " bits, " .. format.channels .. " channels", 0)
  end
  return data
end

local function header(channels, rate, data_size)
  local align = 4 * channels
  return "RIFF" .. string.pack("<I4", 36 + data_size) .. "WAVE" ..
    "fmt " .. string.pack("<I4I2I2I4I4I2I2", 16, FLOAT, channels, rate, rate * align, align, 32) ..
    "data" .. string.pack("<I4", data_size)
end

local function write_all(path, bytes)
  local file, problem = io.open(path, "wb")
  if not file then error(path .. ": cannot write (" .. tostring(problem) .. ")", 0) end
  local written = file:write(bytes)
  local closed = file:close()
  if not (written and closed) then error(path .. ": cannot write", 0) end
end

function wav.write_mono_float(path, rate, samples)
  write_all(path, header(1, rate, #samples) .. samples)
end

-- Our host's render format: 44-byte header, IEEE float, two channels interleaved.
function wav.write_stereo_float(path, rate, left, right)
  local frames = #left // 4
  local interleaved = {}
  for frame = 0, frames - 1 do
    local at = frame * 4 + 1
    interleaved[2 * frame + 1] = left:sub(at, at + 3)
    interleaved[2 * frame + 2] = right:sub(at, at + 3)
  end
  write_all(path, header(2, rate, 8 * frames) .. table.concat(interleaved))
end

return wav
